import { describe, expect, it } from 'vitest';
import { droppedWritesCsv, type DroppedWrite } from './dropped-writes';

describe('dropped writes export', () => {
  it('writes one row per refusal with the payload as JSON and quoted cells', () => {
    const entry: DroppedWrite = {
      id: 'PENDING-1',
      source: 'sale',
      label: 'Sale PENDING-1',
      method: 'POST',
      path: '/sales',
      payload: { customerName: 'Ada, "Mama" Obi', items: [] },
      queuedAt: '2024-05-01T09:00:00.000Z',
      droppedAt: '2024-05-01T10:00:00.000Z',
      status: 400,
      message: '=HYPERLINK("x")',
    };
    const [header, row, end] = droppedWritesCsv([entry]).split('\r\n');
    expect(header).toBe(
      'Dropped At,Queued At,Kind,Reference,Description,Request,Status,Reason,Payload',
    );
    expect(row).toBe(
      '2024-05-01T10:00:00.000Z,2024-05-01T09:00:00.000Z,sale,PENDING-1,Sale PENDING-1,POST /sales,400,' +
        `"'=HYPERLINK(""x"")","{""customerName"":""Ada, \\""Mama\\"" Obi"",""items"":[]}"`,
    );
    expect(end).toBe('');
  });
});

import { cleanup, act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DeleteConfirmDialog } from './delete-confirm-dialog';
import { Modal } from './modal';

afterEach(cleanup);

describe('Modal', () => {
  it('closes on a press on the backdrop only, never on one inside the panel', () => {
    const onClose = vi.fn();
    render(
      <Modal open onClose={onClose} title="Edit">
        <input aria-label="Name" />
      </Modal>,
    );
    fireEvent.mouseDown(screen.getByLabelText('Name'));
    fireEvent.mouseDown(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByRole('dialog').parentElement!);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('DeleteConfirmDialog', () => {
  it('shows the default texts', () => {
    render(<DeleteConfirmDialog open onClose={() => undefined} onConfirm={() => undefined} />);
    expect(screen.getByText('Delete item')).toBeTruthy();
    expect(
      screen.getByText('This action cannot be undone. Are you sure you want to continue?'),
    ).toBeTruthy();
  });

  it('is busy while deleting, ignores the backdrop, and stays open when the deletion fails', async () => {
    const onClose = vi.fn();
    let fail: (e: Error) => void = () => undefined;
    const onConfirm = () => new Promise<void>((_, reject) => (fail = reject));
    render(
      <DeleteConfirmDialog open onClose={onClose} onConfirm={onConfirm} title="Delete customer" />,
    );

    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    const deleting = screen.getByRole('button', { name: 'Deleting…' }) as HTMLButtonElement;
    expect(deleting.disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Cancel' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    fireEvent.mouseDown(screen.getByRole('dialog').parentElement!);
    expect(onClose).not.toHaveBeenCalled();

    await act(async () => fail(new Error('409')));
    expect((screen.getByRole('button', { name: 'Delete' }) as HTMLButtonElement).disabled).toBe(
      false,
    );
    expect((screen.getByRole('button', { name: 'Cancel' }) as HTMLButtonElement).disabled).toBe(
      false,
    );
    expect(onClose).not.toHaveBeenCalled();
  });

  it('closes after a successful deletion', async () => {
    const onClose = vi.fn();
    render(<DeleteConfirmDialog open onClose={onClose} onConfirm={async () => undefined} />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Delete' })));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

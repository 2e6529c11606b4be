import { describe, expect, it } from 'vitest';
import {
  checkMeasurementForm,
  clientContact,
  measurementEntries,
  measurementFormOf,
  measurementLabel,
  measurementValueText,
  MEASUREMENT_ERRORS,
  type MeasurementForm,
} from './measurements';

describe('how measurements read', () => {
  it.each([
    ['around_the_knee', 'Around The Knee'],
    ['chest', 'Chest'],
    ['Sleeve length', 'Sleeve Length'],
    ['hip_2', 'Hip 2'],
  ])('%s reads "%s"', (key, label) => {
    expect(measurementLabel(key)).toBe(label);
  });

  it.each([
    [38, undefined, '38 in'],
    [38, 'in', '38 in'],
    [14.5, 'cm', '14.5 cm'],
  ])('%s taken in %s shows as "%s"', (value, unit, text) => {
    expect(measurementValueText(value, unit)).toBe(text);
  });

  it.each([
    ['values, in their own order', { values: { waist: 32, chest: 40 } }, ['waist', 'chest']],
    ['measurements when there are no values', { measurements: { neck: 15 } }, ['neck']],
    ['nothing', {}, []],
  ])('a record lists %s', (_, record, keys) => {
    expect(measurementEntries(record).map(([k]) => k)).toEqual(keys);
  });

  it.each([
    [{ name: 'A', phone: '0803', email: 'a@x.ng' }, '0803'],
    [{ name: 'A', phone: '', email: 'a@x.ng' }, 'a@x.ng'],
    [{ name: 'A' }, ''],
  ])("a client's row reads %j -> %s", (client, text) => {
    expect(clientContact(client)).toBe(text);
  });
});

describe('the measurement editor', () => {
  const form = (
    rows: [string, string][],
    over: Partial<MeasurementForm> = {},
  ): MeasurementForm => ({
    name: 'Kaftan',
    unit: 'in',
    takenOn: '2026-12-10',
    rows: rows.map(([name, value]) => ({ name, value })),
    ...over,
  });

  it.each([
    ['a value of 0', form([['Chest', '0']]), MEASUREMENT_ERRORS.notPositive('Chest')],
    ['a negative value', form([['waist', '-1']]), MEASUREMENT_ERRORS.notPositive('Waist')],
    ['a name without a value', form([['Neck', '']]), MEASUREMENT_ERRORS.notPositive('Neck')],
    ['a value without a name', form([[' ', '12']]), MEASUREMENT_ERRORS.rowName],
    [
      'a name given twice, whatever its case and spacing',
      form([
        ['around the knee', '14'],
        ['Around_the_Knee', '15'],
      ]),
      MEASUREMENT_ERRORS.repeated('Around The Knee'),
    ],
    ['no set name', form([['Chest', '40']], { name: ' ' }), MEASUREMENT_ERRORS.setName],
    ['only blank rows', form([['', '']]), MEASUREMENT_ERRORS.none],
  ])('refuses %s', (_, f, error) => {
    expect(checkMeasurementForm(f)).toEqual({ error });
  });

  it('sends the filled rows in order, names joined by underscores, blank rows skipped', () => {
    const result = checkMeasurementForm(
      form(
        [
          ['Chest', '40'],
          ['', ''],
          ['  around  the knee ', '14.5'],
        ],
        { unit: 'cm' },
      ),
    );
    expect(result).toEqual({
      body: {
        name: 'Kaftan',
        unit: 'cm',
        takenOn: '2026-12-10',
        values: { Chest: 40, around_the_knee: 14.5 },
      },
    });
    expect('body' in result && Object.keys(result.body.values)).toEqual([
      'Chest',
      'around_the_knee',
    ]);
  });

  it('opens a stored record and saves it back under the same keys', () => {
    const record = {
      _id: 'm1',
      name: 'Agbada',
      unit: 'in' as const,
      takenOn: '2026-11-02',
      values: { around_the_knee: 15, chest: 42 },
    };
    const opened = measurementFormOf(record, '2026-12-17');
    expect(opened.rows).toEqual([
      { name: 'around the knee', value: '15' },
      { name: 'chest', value: '42' },
    ]);
    expect(checkMeasurementForm(opened)).toEqual({
      body: { name: 'Agbada', unit: 'in', takenOn: '2026-11-02', values: record.values },
    });
  });
});

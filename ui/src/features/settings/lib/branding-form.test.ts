import { describe, expect, it } from 'vitest';
import {
  DEFAULT_BRAND_COLORS,
  brandingFromProfile,
  removeImage,
  saveBranding,
  type BrandingValues,
} from './branding-form';

const values: BrandingValues = {
  website: 'https://shop.ng',
  contactEmail: 'hi@shop.ng',
  contactPhone: '0803',
  logo: '/upload/image/old-logo.png',
  ownerSignature: '',
  brandColors: ['#111111', '#222222', '#333333'],
};

/** A port that records every request in order and answers uploads with numbered addresses. */
function recorder(failOn?: string) {
  const calls: [string, unknown][] = [];
  let n = 0;
  return {
    calls,
    port: {
      uploadImage: async (file: Blob) => {
        const name = await file.text();
        calls.push(['upload', name]);
        if (failOn === name) throw new Error('upload failed');
        return `/upload/image/new-${++n}.png`;
      },
      updateProfile: async (changes: Record<string, unknown>) => {
        calls.push(['update', changes]);
        if (failOn === 'update') throw new Error('update failed');
      },
    },
  };
}

describe('branding form', () => {
  it.each<[string, Record<string, unknown> | null, Partial<BrandingValues>]>([
    ['no profile', null, { website: '', logo: '', brandColors: [...DEFAULT_BRAND_COLORS] }],
    [
      'two colours fall back to the defaults',
      { brandColors: ['#000000', '#ffffff'], website: 'w' },
      { website: 'w', brandColors: [...DEFAULT_BRAND_COLORS] },
    ],
    ['no colours', { brandColors: [] }, { brandColors: [...DEFAULT_BRAND_COLORS] }],
    [
      'three colours are kept; missing texts are empty',
      { brandColors: ['#000000', '#ffffff', '#123456'], logo: null },
      { logo: '', contactPhone: '', brandColors: ['#000000', '#ffffff', '#123456'] },
    ],
  ])('loads %s', (_name, profile, expected) => {
    expect(brandingFromProfile(profile)).toMatchObject(expected);
  });

  it('uploads the logo first, then the signature, then sends all six members once', async () => {
    const { calls, port } = recorder();
    const sent = await saveBranding(
      values,
      { logo: new Blob(['logo']), signature: new Blob(['signature']) },
      port,
    );
    expect(calls).toEqual([
      ['upload', 'logo'],
      ['upload', 'signature'],
      [
        'update',
        {
          website: 'https://shop.ng',
          contactEmail: 'hi@shop.ng',
          contactPhone: '0803',
          logo: '/upload/image/new-1.png',
          ownerSignature: '/upload/image/new-2.png',
          brandColors: ['#111111', '#222222', '#333333'],
        },
      ],
    ]);
    expect(sent.logo).toBe('/upload/image/new-1.png');
  });

  it('without new files sends the stored addresses and uploads nothing', async () => {
    const { calls, port } = recorder();
    await saveBranding(values, { logo: null, signature: null }, port);
    expect(calls).toEqual([['update', { ...values }]]);
  });

  it.each([['signature'], ['update']])(
    'stops when the %s request fails, and the form values are untouched',
    async (failOn) => {
      const { calls, port } = recorder(failOn);
      const before = structuredClone(values);
      await expect(
        saveBranding(
          values,
          { logo: new Blob(['logo']), signature: new Blob(['signature']) },
          port,
        ),
      ).rejects.toThrow();
      expect(values).toEqual(before);
      expect(calls.filter(([kind]) => kind === 'update').length).toBe(failOn === 'update' ? 1 : 0);
    },
  );

  it.each<['logo' | 'ownerSignature']>([['logo'], ['ownerSignature']])(
    'Remove beside %s sends only that member, emptied',
    async (member) => {
      const { calls, port } = recorder();
      await removeImage(member, port);
      expect(calls).toEqual([['update', { [member]: '' }]]);
    },
  );
});

// The Document Branding form: what it shows of the profile, and the order of
// the requests that save it.

export const DEFAULT_BRAND_COLORS: readonly string[] = ['#1950A0', '#1E40AF', '#3B82F6'];

export interface BrandingValues {
  website: string;
  contactEmail: string;
  contactPhone: string;
  logo: string;
  ownerSignature: string;
  brandColors: string[];
}

export const EMPTY_BRANDING: BrandingValues = {
  website: '',
  contactEmail: '',
  contactPhone: '',
  logo: '',
  ownerSignature: '',
  brandColors: [...DEFAULT_BRAND_COLORS],
};

const text = (v: unknown): string => (typeof v === 'string' ? v : '');

/** The form's values from a profile: missing texts are empty; colours only when exactly three. */
export function brandingFromProfile(
  profile: Record<string, unknown> | null | undefined,
): BrandingValues {
  const p = profile ?? {};
  const colors = p.brandColors;
  const three =
    Array.isArray(colors) && colors.length === 3 && colors.every((c) => typeof c === 'string');
  return {
    website: text(p.website),
    contactEmail: text(p.contactEmail),
    contactPhone: text(p.contactPhone),
    logo: text(p.logo),
    ownerSignature: text(p.ownerSignature),
    brandColors: three ? [...(colors as string[])] : [...DEFAULT_BRAND_COLORS],
  };
}

export interface BrandingPort {
  uploadImage: (file: Blob) => Promise<string>;
  updateProfile: (changes: Record<string, unknown>) => Promise<void>;
}

/**
 * Saves the form: the new logo is uploaded first, then the new signature, then
 * one update carries all six members. Resolves with the values sent; any
 * failure rejects before the update, so nothing on screen changes.
 */
export async function saveBranding(
  values: BrandingValues,
  files: { logo: Blob | null; signature: Blob | null },
  port: BrandingPort,
): Promise<BrandingValues> {
  const changes: BrandingValues = { ...values, brandColors: [...values.brandColors] };
  if (files.logo) changes.logo = await port.uploadImage(files.logo);
  if (files.signature) changes.ownerSignature = await port.uploadImage(files.signature);
  await port.updateProfile({
    website: changes.website,
    contactEmail: changes.contactEmail,
    contactPhone: changes.contactPhone,
    logo: changes.logo,
    ownerSignature: changes.ownerSignature,
    brandColors: changes.brandColors,
  });
  return changes;
}

/** "Remove" beside an image: an update with that one member emptied. */
export async function removeImage(
  member: 'logo' | 'ownerSignature',
  port: Pick<BrandingPort, 'updateProfile'>,
): Promise<void> {
  await port.updateProfile({ [member]: '' });
}

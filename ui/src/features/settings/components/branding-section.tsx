import { useEffect, useMemo, useState } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { useAuthStore } from '@/core/session/auth-store';
import { getProfile, updateProfile, uploadImage } from '../api/settings-service';
import {
  EMPTY_BRANDING,
  brandingFromProfile,
  removeImage,
  saveBranding,
  type BrandingValues,
} from '../lib/branding-form';
import { useImageUrl } from './use-image-url';

const port = { uploadImage, updateProfile };

// Receipts and documents draw the business profile the session keeps; it is
// read again after a change so the next one shows the new branding.
const reloadSessionProfile = () => void useAuthStore.getState().loadBusinessProfile();

function ImageRow({
  label,
  description,
  alt,
  stored,
  chosen,
  onChoose,
  onRemove,
}: {
  label: string;
  description: string;
  alt: string;
  stored: string;
  chosen: File | null;
  onChoose: (file: File | null) => void;
  onRemove: () => void;
}) {
  const chosenUrl = useMemo(() => (chosen ? URL.createObjectURL(chosen) : ''), [chosen]);
  useEffect(
    () => () => {
      if (chosenUrl) URL.revokeObjectURL(chosenUrl);
    },
    [chosenUrl],
  );
  const storedUrl = useImageUrl(chosen ? '' : stored);
  const preview = chosenUrl || storedUrl;
  return (
    <div className="settings-row">
      <div>
        <div className="settings-row-label">{label}</div>
        <div className="settings-row-description">{description}</div>
      </div>
      <div className="settings-row-controls">
        {preview && <img className="settings-preview" src={preview} alt={alt} />}
        <input
          type="file"
          accept="image/*"
          aria-label={label}
          onChange={(e) => onChoose(e.target.files?.[0] ?? null)}
        />
        {stored && (
          <button type="button" className="btn btn-secondary btn-sm" onClick={onRemove}>
            Remove
          </button>
        )}
      </div>
    </div>
  );
}

export function BrandingSection() {
  const [values, setValues] = useState<BrandingValues>(EMPTY_BRANDING);
  const [logoFile, setLogoFile] = useState<File | null>(null);
  const [signatureFile, setSignatureFile] = useState<File | null>(null);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    let live = true;
    getProfile()
      .then((p) => {
        if (live) setValues(brandingFromProfile(p));
      })
      .catch((err: unknown) => {
        console.error(err);
        if (live) toast.error('Failed to load business profile.');
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, []);

  const set = (member: keyof BrandingValues, value: string) =>
    setValues((v) => ({ ...v, [member]: value }));

  const save = async () => {
    setSaving(true);
    try {
      const sent = await saveBranding(values, { logo: logoFile, signature: signatureFile }, port);
      setValues(sent);
      setLogoFile(null);
      setSignatureFile(null);
      reloadSessionProfile();
      toast.success('Branding updated.');
    } catch (err) {
      toast.error(errorMessage(err, 'Failed to save branding.'));
    } finally {
      setSaving(false);
    }
  };

  const remove = async (member: 'logo' | 'ownerSignature') => {
    try {
      await removeImage(member, port);
      setValues((v) => ({ ...v, [member]: '' }));
      reloadSessionProfile();
      toast.success('Removed.');
    } catch (err) {
      toast.error(errorMessage(err, 'Failed to remove.'));
    }
  };

  if (loading) return <div className="settings-muted">Loading…</div>;

  return (
    <div>
      <h3 className="settings-section-title">Document Branding</h3>
      <ImageRow
        label="Logo"
        description="Shown on receipts, invoices, and estimates"
        alt="Logo"
        stored={values.logo}
        chosen={logoFile}
        onChoose={setLogoFile}
        onRemove={() => void remove('logo')}
      />
      <ImageRow
        label="Owner Signature"
        description="Shown on invoices/estimates that require a signature"
        alt="Signature"
        stored={values.ownerSignature}
        chosen={signatureFile}
        onChoose={setSignatureFile}
        onRemove={() => void remove('ownerSignature')}
      />
      {(
        [
          ['website', 'Website', 'text'],
          ['contactEmail', 'Contact Email', 'email'],
          ['contactPhone', 'Contact Phone', 'text'],
        ] as const
      ).map(([member, label, type]) => (
        <div className="settings-row" key={member}>
          <div className="settings-row-label">{label}</div>
          <input
            className="input-field settings-text"
            type={type}
            aria-label={label}
            value={values[member]}
            onChange={(e) => set(member, e.target.value)}
          />
        </div>
      ))}
      <div className="settings-row">
        <div>
          <div className="settings-row-label">Brand Colors</div>
          <div className="settings-row-description">
            Used on generated receipts, invoices, and estimates
          </div>
        </div>
        <div className="settings-row-controls">
          {values.brandColors.map((color, i) => (
            <input
              key={i}
              type="color"
              className="settings-color"
              aria-label={`Brand colour ${i + 1}`}
              value={color}
              onChange={(e) =>
                setValues((v) => ({
                  ...v,
                  brandColors: v.brandColors.map((c, j) => (j === i ? e.target.value : c)),
                }))
              }
            />
          ))}
        </div>
      </div>
      <div className="settings-actions">
        <button
          type="button"
          className="btn btn-primary"
          disabled={saving}
          onClick={() => void save()}
        >
          {saving ? 'Saving…' : 'Save Changes'}
        </button>
      </div>
    </div>
  );
}

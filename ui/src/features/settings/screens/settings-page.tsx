import { useEffect, useState } from 'react';
import { StaffPermissions } from '@/core/modules/shared-views';
import { AppearanceSection } from '../components/appearance-section';
import { BrandingSection } from '../components/branding-section';
import { PaymentMethodsSection } from '../components/payment-methods-section';
import '../settings.css';

export type SettingsSection = 'branding' | 'payment' | 'appearance' | 'staff';

export const SETTINGS_SECTIONS: { key: SettingsSection; label: string }[] = [
  { key: 'branding', label: 'Document Branding' },
  { key: 'payment', label: 'Payment Methods' },
  { key: 'appearance', label: 'Appearance' },
  { key: 'staff', label: 'Staff & Permissions' },
];

const isSection = (v: unknown): v is SettingsSection => SETTINGS_SECTIONS.some((s) => s.key === v);

// Only owners and super admins reach this page (its gate), and every one of
// them may see every section.
export default function SettingsPage({
  initialSection,
  theme,
  toggleTheme,
}: {
  initialSection?: unknown;
  theme: boolean;
  toggleTheme: () => void;
}) {
  const start: SettingsSection = isSection(initialSection) ? initialSection : 'branding';
  const [section, setSection] = useState<SettingsSection>(start);
  useEffect(() => setSection(start), [start]);

  return (
    <div className="settings-page">
      <h2 className="settings-heading">Settings</h2>
      <div className="settings-layout">
        <nav className="settings-nav glass">
          {SETTINGS_SECTIONS.map((s) => (
            <button
              key={s.key}
              type="button"
              className={`settings-nav-item${section === s.key ? ' active' : ''}`}
              onClick={() => setSection(s.key)}
            >
              {s.label}
            </button>
          ))}
        </nav>
        <div className="settings-content glass">
          {section === 'branding' && <BrandingSection />}
          {section === 'payment' && <PaymentMethodsSection />}
          {section === 'appearance' && (
            <AppearanceSection theme={theme} toggleTheme={toggleTheme} />
          )}
          {section === 'staff' && <StaffPermissions />}
        </div>
      </div>
    </div>
  );
}

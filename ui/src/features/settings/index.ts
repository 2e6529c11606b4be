import type { FeatureModule } from '@/core/modules/feature-module';

const load = () => import('./screens/settings-page');

const settings: FeatureModule = {
  id: 'settings',
  pages: [
    {
      id: 'settings',
      title: 'Settings',
      gate: 'owner',
      fromProfile: true,
      load,
      nav: [{ menu: 'management', label: 'Settings', icon: 'Settings', order: 600 }],
    },
    {
      id: 'staff_permissions',
      title: 'Staff & Permissions',
      permission: 'manage_staff',
      gate: 'owner',
      props: { initialSection: 'staff' },
      load,
      nav: [
        { menu: 'standard', label: 'Staff Permissions', icon: 'ShieldCheck', order: 1200 },
        { menu: 'management', label: 'Staff & Permissions', icon: 'ShieldCheck', order: 400 },
      ],
    },
  ],
};

export default settings;

import type { FeatureModule } from '@/core/modules/feature-module';

import { StaffPermissionsSection } from './components/staff-permissions-section';

const staff: FeatureModule = {
  id: 'staff',
  pages: [
    {
      id: 'staff_management',
      title: 'Staff Management',
      permission: 'view_staff',
      load: () => import('./screens/staff-page'),
      nav: [
        { menu: 'standard', label: 'Staff Members', icon: 'Users', order: 1100 },
        { menu: 'management', label: 'Staff Management', icon: 'Users', order: 300 },
      ],
    },
  ],
  // The permission matrix is drawn inside the Settings page, as one of its sections.
  views: { staffPermissions: StaffPermissionsSection },
};

export default staff;

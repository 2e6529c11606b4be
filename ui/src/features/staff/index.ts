import { deferredView } from '@/core/modules/deferred-view';
import type { FeatureModule } from '@/core/modules/feature-module';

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
  // Its code is fetched when the workspace is idle, not before the sign-in screen.
  views: {
    staffPermissions: deferredView(() =>
      import('./components/staff-permissions-section').then((m) => m.StaffPermissionsSection),
    ),
  },
};

export default staff;

// Icons are imported one by one: the whole icon map would add hundreds of
// kilobytes to the first load.
import {
  Banknote,
  BarChart,
  Bell,
  Building2,
  CreditCard,
  FileText,
  Gift,
  History,
  Home,
  Info,
  Package,
  PenTool,
  Scissors,
  Settings,
  ShieldCheck,
  ShoppingCart,
  UserPlus,
  Users,
  Wallet,
  type LucideIcon,
} from 'lucide-react';

export const ICONS = {
  Banknote,
  BarChart,
  Bell,
  Building2,
  CreditCard,
  FileText,
  Gift,
  History,
  Home,
  Info,
  Package,
  PenTool,
  Scissors,
  Settings,
  ShieldCheck,
  ShoppingCart,
  UserPlus,
  Users,
  Wallet,
} satisfies Record<string, LucideIcon>;

export type IconName = keyof typeof ICONS;

/** The icon for a name carried in data (notifications); unknown names get the info icon. */
export function iconByName(name: string): LucideIcon {
  return Object.prototype.hasOwnProperty.call(ICONS, name) ? ICONS[name as IconName] : Info;
}

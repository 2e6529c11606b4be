export type { AccessUser } from './access-user';
export * from './roles';
export * from './access-rules';
export * from './permission-catalogue';
export * from './use-access';
export * from './access-gates';

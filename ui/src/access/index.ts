export type { AccessUser } from './access-user';
export * from './permissions';
export * from './access-rules';
export * from './use-access';
export * from './access-gates';

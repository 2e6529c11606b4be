import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
// MERCAVOLT_BUILD_DIR lets the harness run against another build tree.
export const buildDir = process.env.MERCAVOLT_BUILD_DIR ?? path.join(repoRoot, 'build');
// The interface build embedded in that host: dist/ beside the build folder.
export const distDir = process.env.MERCAVOLT_DIST_DIR ?? path.join(path.dirname(buildDir), 'dist');
export const hostBinary = path.join(buildDir, 'mercavolt');
export const serverBinary = path.join(buildDir, 'mercavolt-server');

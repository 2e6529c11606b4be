import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import importPlugin from 'eslint-plugin-import';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import { readdirSync } from 'node:fs';

// Layers import one way only: core <- access <- offline <- features/* <- shell.
// A feature never imports another feature; shared pieces move down to core.
const layerZones = [
  { target: './src/core', from: ['./src/access', './src/offline', './src/features', './src/shell'] },
  { target: './src/access', from: ['./src/offline', './src/features', './src/shell'] },
  { target: './src/offline', from: ['./src/features', './src/shell'] },
  { target: './src/features', from: ['./src/shell'] },
  // Each feature folder is closed to its siblings.
  ...readdirSync('./src/features', { withFileTypes: true })
    .filter((entry) => entry.isDirectory())
    .map((entry) => ({
      target: `./src/features/${entry.name}`,
      from: './src/features',
      except: [`./${entry.name}`],
    })),
];

export default tseslint.config(
  { ignores: ['dist', 'node_modules'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['src/**/*.{ts,tsx}'],
    languageOptions: { globals: { ...globals.browser } },
    plugins: { import: importPlugin, 'react-hooks': reactHooks },
    // The TypeScript resolver reads tsconfig's `@/` alias; without it the import
    // rules below cannot resolve an aliased import and silently pass it.
    settings: {
      'import/resolver': {
        typescript: { project: './tsconfig.json' },
        node: { extensions: ['.ts', '.tsx', '.js'] },
      },
    },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'warn',
      'import/no-cycle': 'error',
      'import/no-restricted-paths': ['error', { zones: layerZones }],
    },
  },
);

import { registerModules, registeredModules } from '@/core/modules/registry';
import * as features from './feature-list';

// Imported for its effect, before anything reads the registry: by main.tsx
// ahead of the root view, and by the tests' set-up file.
if (registeredModules().length === 0) registerModules(Object.values(features));

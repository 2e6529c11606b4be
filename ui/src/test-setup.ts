// Every test runs with the feature modules registered, as the program does
// from its first line.
import '@/shell/register-features';
import 'fake-indexeddb/auto';
import { configure } from '@testing-library/react';
import { preloadSharedViews } from '@/core/modules/shared-views';

// A screen's awaited change is a state update away; on a loaded two-core
// machine a worker can stall for seconds, so waits give up late, not early.
configure({ asyncUtilTimeout: 10_000 });

// The views kept out of the first load are in hand, as the program has them
// once the workspace has been idle a moment after sign-in.
await preloadSharedViews();

// Runs the replay benchmark with the interface's own modules, resolved from
// ui/ (its node_modules and its .env), but outside the interface's test run.
import { fileURLToPath } from "node:url";

const here = fileURLToPath(new URL(".", import.meta.url));

// A plain object: vitest/config cannot be imported from outside ui/.
export default {
  root: fileURLToPath(new URL("../../ui", import.meta.url)),
  // The interface's own `@/x` imports (ui/vite.config.ts says the same).
  resolve: {
    alias: { "@": fileURLToPath(new URL("../../ui/src", import.meta.url)) },
  },
  test: {
    environment: "jsdom",
    globals: true,
    dir: here,
    include: [`${here}replay-run.ts`],
    testTimeout: 30 * 60 * 1000,
    reporters: ["dot"],
  },
};

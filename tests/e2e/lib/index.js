// The end-to-end harness: import what a scenario needs from here.
export { launchHost, Host, isAlive, tempDir, removeDir } from './host.js';
export { startService, readOutbox, Service, builtInApiUrl } from './service.js';
export { Session, WebDriverError, xpathString } from './webdriver.js';
export { waitFor } from './wait.js';
export { freePort, isListening } from './net.js';
export { repoRoot, buildDir, distDir, hostBinary, serverBinary } from './paths.js';

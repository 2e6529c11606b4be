// Every test runs with the feature modules registered, as the program does
// from its first line.
import '@/shell/register-features';
import 'fake-indexeddb/auto';

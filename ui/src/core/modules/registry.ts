import type {
  DetailPageContribution,
  DocumentCollection,
  FeatureModule,
  OfflineWriteKind,
  PageContribution,
  SharedViews,
} from './feature-module';

// The registered feature modules. The shell registers the full list once at
// start-up, before the first render; everything below reads it through these
// look-ups, never at import time.

const modules: FeatureModule[] = [];

function ownKey<T>(map: Readonly<Record<string, T>>, key: string): T | undefined {
  return Object.prototype.hasOwnProperty.call(map, key) ? map[key] : undefined;
}

/**
 * Adds modules to the registry. A page id, detail prefix, offline write kind,
 * document collection or cache key claimed twice is a programming error and
 * throws, so two features can never silently fight over one.
 */
export function registerModules(list: readonly FeatureModule[]): void {
  for (const module of list) {
    const claim = (what: string, names: readonly string[], taken: Set<string>) => {
      for (const name of names) {
        if (taken.has(name)) throw new Error(`${module.id}: ${what} "${name}" is already taken`);
      }
    };
    claim('page', module.pages?.map((p) => p.id) ?? [], new Set(allPages().map((p) => p.id)));
    claim(
      'detail prefix',
      module.details?.map((d) => d.prefix) ?? [],
      new Set(allDetails().map((d) => d.prefix)),
    );
    claim(
      'offline write kind',
      module.offlineWrites?.map((w) => w.kind) ?? [],
      new Set(allOfflineWrites().map((w) => w.kind)),
    );
    claim(
      'document collection',
      module.documents?.map((d) => d.name) ?? [],
      new Set(allDocuments().map((d) => d.name)),
    );
    claim('cache key', module.cacheKeys ?? [], new Set(modules.flatMap((m) => m.cacheKeys ?? [])));
    modules.push(module);
  }
}

/** Takes a module out again (tests that register a module of their own). */
export function unregisterModule(id: string): void {
  const at = modules.findIndex((m) => m.id === id);
  if (at >= 0) modules.splice(at, 1);
}

export function registeredModules(): readonly FeatureModule[] {
  return modules;
}

export function allPages(): PageContribution[] {
  return modules.flatMap((m) => m.pages ?? []);
}

function allDetails(): DetailPageContribution[] {
  return modules.flatMap((m) => m.details ?? []);
}

export function allOfflineWrites(): OfflineWriteKind[] {
  return modules.flatMap((m) => m.offlineWrites ?? []);
}

export function allDocuments(): DocumentCollection[] {
  return modules.flatMap((m) => m.documents ?? []);
}

/** Entries of one kind from every module, in their declared order. */
export function ordered<K extends 'palette' | 'quickActions' | 'toolbar'>(
  kind: K,
): NonNullable<FeatureModule[K]>[number][] {
  return modules
    .flatMap((m) => (m[kind] ?? []) as NonNullable<FeatureModule[K]>[number][])
    .sort((a, b) => a.order - b.order);
}

export function findPage(id: string): PageContribution | undefined {
  return allPages().find((p) => p.id === id);
}

/** The detail page whose prefix starts the tab id. */
export function findDetail(tabId: string): DetailPageContribution | undefined {
  return allDetails().find((d) => tabId.startsWith(d.prefix));
}

/** The tab title of a page id, when its page declares one. */
export function pageTitle(id: string): string | undefined {
  return findPage(id)?.title;
}

/** The view a feature lends under this name, or undefined while none is registered. */
export function sharedView<K extends keyof SharedViews>(name: K): SharedViews[K] | undefined {
  for (const module of modules) {
    const view = module.views
      ? ownKey(module.views as Record<string, SharedViews[K]>, name)
      : undefined;
    if (view) return view;
  }
  return undefined;
}

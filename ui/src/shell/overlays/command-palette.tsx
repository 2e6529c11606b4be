import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { Search } from 'lucide-react';
import { ICONS } from '@/core/ui/icons';
import { useWorkspaceStore } from '../workspace/workspace-store';
import { filterCommands, moveSelection, type PaletteCommand } from './palette-commands';

/**
 * Ctrl+K (or Cmd+K) opens the palette and Escape closes it, wherever the focus
 * is. Installed once by the frame for as long as it is shown.
 */
export function usePaletteShortcuts(): void {
  useEffect(() => {
    const onKey = (e: globalThis.KeyboardEvent) => {
      // The key must be a lower-case k: with Shift held it reads "K" and is left alone.
      if ((e.ctrlKey || e.metaKey) && e.key === 'k') {
        e.preventDefault();
        useWorkspaceStore.getState().openCommandPalette();
      } else if (e.key === 'Escape') {
        useWorkspaceStore.getState().closeCommandPalette();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}

export function CommandPalette() {
  const open = useWorkspaceStore((s) => s.showCommandPalette);
  // Mounted afresh at every opening, so the query and selection start over.
  return open ? <PalettePanel /> : null;
}

function PalettePanel() {
  const openTab = useWorkspaceStore((s) => s.openTab);
  const close = useWorkspaceStore((s) => s.closeCommandPalette);
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const results = filterCommands(query);

  useEffect(() => {
    inputRef.current?.focus();
  }, []);

  const run = (command: PaletteCommand | undefined) => {
    if (!command) return;
    openTab(command.opens);
    close();
  };

  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      // Keep the text cursor where it is.
      e.preventDefault();
      setSelected((i) => moveSelection(i, results.length, e.key === 'ArrowDown' ? 1 : -1));
    } else if (e.key === 'Enter') {
      e.preventDefault();
      run(results[selected]);
    }
  };

  return (
    <div
      className="command-palette-overlay"
      onClick={(e) => {
        if (e.target === e.currentTarget) close();
      }}
    >
      <div className="command-palette" role="dialog" aria-label="Command palette">
        <div className="command-palette-search">
          <Search size={16} aria-hidden="true" />
          <input
            ref={inputRef}
            value={query}
            placeholder="Type a command or search..."
            onChange={(e) => {
              setQuery(e.target.value);
              setSelected(0);
            }}
            onKeyDown={onKeyDown}
          />
        </div>
        <div className="command-palette-list" role="listbox">
          {results.length === 0 ? (
            <div className="command-palette-empty">No results found</div>
          ) : (
            results.map((command, i) => {
              const Icon = ICONS[command.icon];
              return (
                <div
                  key={command.id}
                  role="option"
                  aria-selected={i === selected}
                  className={`command-palette-item${i === selected ? ' selected' : ''}`}
                  onMouseEnter={() => setSelected(i)}
                  onClick={() => run(command)}
                >
                  <span className="command-palette-icon">
                    <Icon size={14} aria-hidden="true" />
                  </span>
                  <span className="command-palette-label">{command.label}</span>
                  {command.shortcut ? (
                    <span className="command-palette-shortcut">{command.shortcut}</span>
                  ) : null}
                </div>
              );
            })
          )}
        </div>
      </div>
    </div>
  );
}

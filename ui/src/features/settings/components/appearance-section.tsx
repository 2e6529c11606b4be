export function AppearanceSection({
  theme,
  toggleTheme,
}: {
  theme: boolean;
  toggleTheme: () => void;
}) {
  return (
    <div>
      <h3 className="settings-section-title">Appearance</h3>
      <div className="settings-row">
        <div>
          <div className="settings-row-label">Dark Mode</div>
          <div className="settings-row-description">Use dark theme across the application</div>
        </div>
        <button
          type="button"
          role="switch"
          aria-checked={theme}
          aria-label="Dark Mode"
          className={`settings-toggle${theme ? ' on' : ''}`}
          onClick={toggleTheme}
        >
          <span className="settings-toggle-knob" />
        </button>
      </div>
    </div>
  );
}

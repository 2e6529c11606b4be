import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

function RootView() {
  return <div className="app-loading">Loading…</div>;
}

const container = document.getElementById('root');
if (container) {
  createRoot(container).render(
    <StrictMode>
      <RootView />
    </StrictMode>,
  );
}

import '@/shell/register-features';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { RootView } from '@/shell/root-view';

const container = document.getElementById('root');
if (container) {
  createRoot(container).render(
    <StrictMode>
      <RootView />
    </StrictMode>,
  );
}

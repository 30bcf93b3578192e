// Debian's headless Chromium, found on PATH (or at $CHROMIUM), for the
// end-to-end test and the benchmark alike.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    try {
      accessSync(join(dir, 'chromium'), constants.X_OK);
      return join(dir, 'chromium');
    } catch {}
  }
  throw new Error('no chromium on PATH (scripts/deps installs it), nor CHROMIUM set');
}

export function launchChromium() {
  return chromium.launch({
    executablePath: chromiumPath(),
    // Nothing but the page: this machine's network is closed.
    args: ['--headless', '--disable-gpu', '--disable-quic', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

import { configure } from '@testing-library/react';

import { BUSY_MACHINE_MS } from './waitSetup';

// Testing Library's waits for what the document shows, likewise.
configure({ asyncUtilTimeout: BUSY_MACHINE_MS });

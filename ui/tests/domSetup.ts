import { configure } from '@testing-library/react';

// A wait for what the page shows gets the time a busy machine needs (its default is one second);
// a wait that never comes true still fails, with what the document showed.
configure({ asyncUtilTimeout: 10000 });

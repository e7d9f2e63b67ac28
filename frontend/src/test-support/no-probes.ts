// The product build's stand-in for the test build's probe entry: nothing at all.
export {};

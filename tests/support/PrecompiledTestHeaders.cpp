// Nothing of its own: the program that precompiles the headers its
// folder's tests share (see amvo_add_test).

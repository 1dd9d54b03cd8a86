// Draws from the C library's rand() many at a time, for the random opponent's matches.
#ifndef PRISONER_RAND_BLOCK_H
#define PRISONER_RAND_BLOCK_H

#include <cstddef>

// Fills values[0] to values[count - 1] with what count calls of std::rand() would return,
// in that order, and leaves rand() where those calls would leave it: a run's results do not
// change whether its draws are taken one by one or in blocks.
//
// With the GNU C library's generator the values are computed here from the generator's
// own state, at a fraction of a call's cost; the first call checks that the computation
// gives what rand() gives, and leaves rand() as it found it. With any other generator, or
// if the check fails, rand() is called count times. Not for use while another thread
// draws from rand().
void randBlock(int* values, std::size_t count);

#endif

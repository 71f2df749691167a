/* Child programs on the host: the DOS layer's declarations; the simulated DOS (dossim.h)
 * records each run and plays the game through a hook the test sets. */
#include "../../dos/include/process.h"

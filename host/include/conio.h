/* Console keys on the host: the DOS layer's declarations, read from the simulated DOS's key
 * queue (dossim.h). */
#include "../../dos/include/conio.h"

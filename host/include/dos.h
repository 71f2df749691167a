/* Real-mode services on the host: the DOS layer's own declarations, served by the simulated
 * DOS (dossim.h), so that the launcher's logic runs unchanged under unit tests. */
/* Nothing is released on the host. */
#define STARTUP_CALLBACK
#include "../../dos/include/dos.h"

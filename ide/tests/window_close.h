// Closes another program's windows on the test's display the way a user's click on a window's close box
// does: the window manager's delete request, which the program may answer as it likes.
#pragma once

// Sends the delete request to every shown top-level window of the process; the number of windows asked.
int AskWindowsOfProcessToClose(int pid);

// The file screen's reset for tests.
#include "core/messagetext.h"
#include "core/runstate.h"
#include "viewer/cellruns.h"
#include "viewer/draw.h"
#include "viewer/draw_status.h"
#include "viewer/filewait.h"
#include "viewer/fileview.h"
#include "viewer/keywork.h"
#include "viewer/linecount.h"
#include "viewer/lineindex.h"
#include "viewer/linememo.h"
#include "viewer/openfile.h"
#include "viewer/regex.h"
#include "viewer/search.h"
#include "viewer/searchhistory.h"
#include "viewer/view_window.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

// Takes the file screen down in order, file and line count first, then the records and caches that
// describe them, and ends with the read window in place.
void ResetViewer() {
    CloseViewFile();
    HoldLineCount(false);
    WaitForLineCount();
    // The record holds the file handle, so it is overwritten only after the close.
    FileView = FileViewRecord{};
    LineCount.store(0);
    IndexBegin();
    ForgetLines();
    ForgetCellRuns();
    ResetKeyWork();
    ResetFileWait();
    ResetSearch();
    ResetSearchHistory();
    ResetRegex();
    StatusText.clear();
    BottomText.clear();
    ForgetStatusWidth();
    ViewerState = ViewerStateRecord{};
    // Allocates only when there is no window yet; later resets keep the block and its old bytes.
    AllocViewWindow();
}

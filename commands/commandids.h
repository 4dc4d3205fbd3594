#pragma once

namespace qv {

// Command and control ids, with the values the command table gives them.
enum CommandId : int {
    ID_OK = 1,  // Enter in the zoom combo box's edit field
    ID_PLOT_PARSE = 32780,
    ID_VIEW_DIAGRAM = 32781,
    ID_PLOT_SCALE = 32782,
    ID_PLOT_COLOR = 32783,
    ID_VIEW_CDSTEXT = 32784,
    ID_PLOT_FONT = 32785,
    ID_ZOOM_COMBO = 32788,
    ID_PLOT_SAVE_EMF = 32790,
    ID_PLOT_SAVE_BITMAP = 32791,
    ID_PLOT_EXPORT_FIGURE = 32792,
    ID_FILE_IMPORT = 32793,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_INDICATOR_LOCATION = 59142,
};

}  // namespace qv

// Shared names of the item-view framework: the custom item data roles of its models, the end of a
// header section that carries a title icon, the verdict of edit-validation callbacks and the
// modes of the views' setters.
#pragma once

#include <Qt>

namespace Widgets {

// Roles above Qt::UserRole that the framework's models answer.
enum ItemDataRole : int {
    GroupKeyRole = Qt::UserRole + 10001,  // 10257: the row group's key as text
    GroupTitleRole,                       // 10258: the row group's display name
    GroupIconRole,                        // 10259: the group icon (QPixmap)
    GroupItemFlagsRole,                   // 10260: the row's place in its group (GroupItemFlag bits)
    GroupIconSectionRole,                 // 10261: which row-high slice of the group icon the row shows
    ItemModelRole,                        // 10262: the row's item as ItemModelPtr
    CellDecorationFlagsRole,              // 10263: cell lines (CellLineFlag bits)
    CellLineColorRole,                    // 10264: colour of the cell lines (QColor)
    RightIconRole                         // 10265: icon at the right end of a cell (QPixmap)
};

// Bits of GroupItemFlagsRole.
enum GroupItemFlag : int {
    GroupCaptionRow = 1,     // the first shown row of its group, showing the caption
    GroupLastRow = 2,        // the last shown row of its group
    GroupCollapsedRow = 4,   // collapsed group, or a placeholder for an empty group
    GroupNotToggleable = 8   // the group cannot be collapsed or expanded now
};

// Bits of CellDecorationFlagsRole.
enum CellLineFlag : int { CellLineTop = 1, CellLineBottom = 2, CellLineLeft = 4, CellLineRight = 8 };

enum HEnd { LeftEnd = 0, RightEnd = 1 };

// Horizontal placement of a picture or an editor's growth.
enum HAlignment { HLeft = 0, HCenter = 1, HRight = 2 };

enum ValidateCallBackResult { ValidateAccept = 0, ValidateRetry = 1, ValidateCancel = 2 };

// Whether a setter also applies its value at once; values other than ApplyNow store only.
enum Apply { StoreOnly = 0, ApplyNow = 1 };

// What a view's size operations do with the size they compute.
enum SetSizeMode { SizeHint = 0, MinimumSize = 1, FixedSize = 2 };

}  // namespace Widgets

// CNEGlobalSetting: the editor's option group "global": editing behaviour (undo memory, horizontal
// scroll step, completion, inserted event code, closing brackets, undeclared-variable handling).
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "editor/ne_setting_group.h"

class CNEGlobalSetting : public CFieldCatalogue<CNEGlobalSetting> {
public:
    static constexpr char kClassName[] = "CNEGlobalSetting";
    // Values of auto_insert_var_ask_mode.
    enum AskMode : std::int32_t { kAskNoCheck = 0, kAskBeforeInsert = 1, kInsertWithoutAsking = 2 };
    // Values of auto_insert_var_pos.
    enum InsertPos : std::int32_t {
        kPosAboveStatement = 0,
        kPosNearestLocal,
        kPosTopLocal,
        kPosLastMember,
        kPosTopMember,
        kPosNearestMember
    };

    explicit CNEGlobalSetting(const WCHAR* groupName = u"global", const WCHAR* caption = u"全局");

    static const EDITING_PROP_ITEM* Items();

    // The undo-log limit of a new document in bytes (0: unlimited): max_undo_mem_size kilobytes, computed
    // in 64 bits so that 2 GiB and more stay a limit; no more than a log can ever grow to.
    std::int64_t GetUndoMemoryLimit() const;

    std::int32_t max_undo_mem_size = 0;  // kilobytes, 0 unlimited
    std::int32_t view_hscroll_size = 24;
    std::int32_t auto_complement_arg = 1;
    std::int32_t auto_add_event_check_code = 1;
    std::int32_t local_const_var_on_top = 0;
    std::int32_t input_auto_close = 0;
    std::int32_t shift_enter_to_next_line = 0;
    std::int32_t auto_insert_var_ask_mode = kAskBeforeInsert;
    std::int32_t auto_insert_var_pos = kPosNearestLocal;
    CWString element_var_name_leader;
    CWString local_var_name_leader;
};

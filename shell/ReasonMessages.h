#pragma once

#include <string>

namespace bingo::shell {

/// Why a file operation failed, for errno `systemError`, in a few words of Traditional Chinese
/// (UTF-8): "沒有權限", "唯讀的檔案系統". An errno without a phrase of ours is named as a system
/// error with the system's own text after it, never the system's text alone. The one wording
/// of these reasons for both programs; Qt-free, so that the card table can use it too.
[[nodiscard]] std::string systemReasonText(int systemError);

} // namespace bingo::shell

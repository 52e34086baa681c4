/*
 * Turns an errno value into a few words of Traditional Chinese through one switch. Some codes
 * share a phrase: EACCES with EPERM, EBUSY with ETXTBSY, and EMFILE with ENFILE.
 */
#include "shell/ReasonMessages.h"

#include <cerrno>
#include <system_error>

namespace bingo::shell {

std::string systemReasonText(int systemError) {
    switch (systemError) {
    case EACCES:
    case EPERM:
        return "沒有權限";
    case EROFS:
        return "唯讀的檔案系統";
    case ENOENT:
        return "不存在";
    case ENOSPC:
        return "磁碟已滿";
    case EDQUOT:
        return "已超過磁碟配額";
    case ENOTDIR:
        return "路徑中有一段不是資料夾";
    case EISDIR:
        return "這是資料夾";
    case ENAMETOOLONG:
        return "路徑太長";
    case ELOOP:
        return "路徑中有符號連結，或連結層數太多";
    case EIO:
        return "裝置讀寫錯誤";
    case EBUSY:
    case ETXTBSY:
        return "正由其他程式使用中";
    case ENOMEM:
        return "記憶體不足";
    case EMFILE:
    case ENFILE:
        return "開啟的檔案太多";
    case EEXIST:
        return "已經存在";
    case EINVAL:
        return "路徑或參數無效";
    case EFBIG:
        return "檔案太大";
    default:
        // Any other code, zero included, gets the fixed prefix with the standard library's message
        // for it in full-width parentheses.
        return "系統錯誤（" + std::generic_category().message(systemError) + "）";
    }
}

} // namespace bingo::shell

/*
 * Builds the message for a failed write and shows it in an error box; the exception overload only
 * picks the reason.
 */
#include "model/WriteFailure.h"

#include "foundation/CBinFile.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <cstring>

void showWriteFailure(const std::string& reason)
{
    const std::string text = languageText("ErFileWrite");
    // A language text that fails the check for one text argument is never used as a format.
    const std::string shown = formatMatches(text, {format_detail::ArgClass::Text}) ? formatText(text, reason)
                                                                                   : text + "\n" + reason;
    showMessage(shown, MsgButtons::Ok, MsgIcon::Error);
}

void showWriteFailure(const CFileException& failure)
{
    showWriteFailure(failure.osError() != 0 ? std::string(std::strerror(failure.osError())) : std::string(failure.what()));
}

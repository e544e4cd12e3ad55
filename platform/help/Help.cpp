#include "platform/help/Help.h"

namespace help {
namespace {

TopicOpener& chmOpener() {
    static TopicOpener opener;
    return opener;
}

TopicOpener& firstStepsOpener() {
    static TopicOpener opener;
    return opener;
}

} // namespace

void setChmOpener(TopicOpener opener) { chmOpener() = std::move(opener); }

void setFirstStepsOpener(TopicOpener opener) { firstStepsOpener() = std::move(opener); }

void ShowChmHelp(const QString& page) {
    if (chmOpener())
        chmOpener()(page);
}

void ShowFirstStepsHelp(const QString& page) {
    if (firstStepsOpener())
        firstStepsOpener()(page);
}

} // namespace help

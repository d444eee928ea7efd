/*
 * Shows the rating question as an engine alert and hands store links to the engine's platform
 * layer.
 */
#include "services/RatingDialog.hpp"

#include "engine/Engine.hpp"
#include "engine/widgets/Alert.hpp"

namespace svc {

void EngineRatingDialog::ask(const std::string& title, const std::string& message,
                             std::vector<std::string> buttons, Choice done) {
    alert_ = eng::Alert::show(engine_, title, message, std::move(buttons), [done](const eng::AlertEvent& e) {
        if (done) done(e.index);
    });
}

bool EngineRatingDialog::openStore(const std::string& url) {
    return engine_.platform().openURL(url);
}

// The alert is held weakly: one already destroyed and one closed but still referenced both give
// null.
std::shared_ptr<eng::Alert> EngineRatingDialog::current() const {
    auto a = alert_.lock();
    return a && a->isOpen() ? a : nullptr;
}

} // namespace svc

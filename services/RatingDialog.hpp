#pragma once
// What the rating prompt needs of the platform: an alert with its buttons, and opening the game's
// page in the store. The game's rating helper decides when to ask and what a choice does.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Alert;
class Engine;
} // namespace eng

namespace svc {

class RatingDialog {
  public:
    virtual ~RatingDialog() = default;
    using Choice = std::function<void(int choice)>;
    // A platform alert: title (may be empty), message, buttons in order. done runs once, with the
    // chosen button's number from 1, or 0 when the alert went away without a choice (back key).
    virtual void ask(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                     Choice done) = 0;
    // Opens a store link ("market://details?id=...", "itms-apps://..."); false when it could not.
    virtual bool openStore(const std::string& url) = 0;
};

// The engine's alert and link opener.
class EngineRatingDialog : public RatingDialog {
  public:
    explicit EngineRatingDialog(eng::Engine& engine) : engine_(engine) {}
    void ask(const std::string& title, const std::string& message, std::vector<std::string> buttons,
             Choice done) override;
    bool openStore(const std::string& url) override;
    // The alert on screen (null when none), so a test can press its buttons like a player.
    std::shared_ptr<eng::Alert> current() const;

  private:
    eng::Engine& engine_;
    std::weak_ptr<eng::Alert> alert_;
};

// Answers from a script: each ask() takes the next answer at once; with none left the question
// stays open until answer() is called. Records what was asked and which links were opened.
class ScriptedRatingDialog : public RatingDialog {
  public:
    struct Question {
        std::string title, message;
        std::vector<std::string> buttons;
    };
    void ask(const std::string& title, const std::string& message, std::vector<std::string> buttons,
             Choice done) override {
        asked.push_back({title, message, std::move(buttons)});
        pending_ = std::move(done);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            answer(a);
        }
    }
    bool openStore(const std::string& url) override {
        opened.push_back(url);
        return openResult;
    }
    // Answers the open question (0 = dismissed without a choice).
    void answer(int choice) {
        auto done = std::move(pending_);
        pending_ = nullptr;
        if (done) done(choice);
    }
    bool isOpen() const { return static_cast<bool>(pending_); }

    std::deque<int> answers;
    std::vector<Question> asked;
    std::vector<std::string> opened;
    bool openResult = true;

  private:
    Choice pending_;
};

} // namespace svc

// The program's help viewer: shows a help file (HTML with one anchor per
// topic) and scrolls to the topic asked for.
#pragma once

#include <QWidget>
#include <string>

class QTextBrowser;

namespace ketu {

class HelpViewer : public QWidget {
  Q_OBJECT
 public:
  HelpViewer();
  void Open(const std::string& helpFile, const std::string& topic);
  QString CurrentTopic() const { return topic_; }
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
  QString topic_;
};

}  // namespace ketu

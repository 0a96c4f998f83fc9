#include "ui/help_viewer.h"

#include <QFile>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace ketu {

HelpViewer::HelpViewer() : browser_(new QTextBrowser(this)) {
  setObjectName("HelpViewer");
  // The graph window stays on top; help opened from it must not hide behind it.
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(false);
  resize(620, 560);
}

void HelpViewer::Open(const std::string& helpFile, const std::string& topic) {
  topic_ = QString::fromStdString(topic);
  QFile file(QString::fromStdString(helpFile));
  if (file.open(QIODevice::ReadOnly)) {
    browser_->setHtml(QString::fromUtf8(file.readAll()));
  } else {
    browser_->setHtml(QStringLiteral("<h3>Ketu</h3><p>Soubor nápovědy nelze otevřít. / "
                                     "The help file cannot be opened.</p><p><tt>%1</tt></p>")
                          .arg(QString::fromStdString(helpFile).toHtmlEscaped()));
  }
  const QString title = browser_->documentTitle();
  setWindowTitle(title.isEmpty() ? QStringLiteral("Ketu") : title);
  show();
  raise();
  activateWindow();
  browser_->scrollToAnchor(topic_);
  // Once more after the first layout of a window just shown.
  QTimer::singleShot(0, browser_, [this] { browser_->scrollToAnchor(topic_); });
}

}  // namespace ketu

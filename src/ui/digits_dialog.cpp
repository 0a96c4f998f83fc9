/*
 * A small always-on-top dialog with two combo boxes: one for the decimals parameters show (0 to 9)
 * and one for data values (0 to 6), each ending with an "E" item for the exponent form. Choosing
 * an item passes the mapped number of decimals to App at once. Each showing reloads both boxes
 * from the app's current format. Closing emits closed(). The caption and labels are looked up by
 * key in the app's caption table.
 */
#include "ui/digits_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>

#include "core/app.h"
#include "print/page_painter_qt.h"

namespace ketu {

namespace {

// Items 0..maxDecimals, then "E" for the exponent form.
void FillDecimals(QComboBox* combo, int maxDecimals) {
  for (int d = 0; d <= maxDecimals; ++d) combo->addItem(QString::number(d));
  combo->addItem(QStringLiteral("E"));
}

// Item index to decimals. With maxDecimals 6, index 3 gives 3 and index 7, the "E" item, gives
// EXPONENT_FORM.
int DecimalsOfItem(int index, int maxDecimals) { return index > maxDecimals ? EXPONENT_FORM : index; }

int ItemOfDecimals(int decimals, int maxDecimals) {
  // The inverse mapping. The exponent form, or more decimals than the list holds (8 with a maximum
  // of 6), selects the "E" item; a negative value selects item 0.
  return decimals == EXPONENT_FORM || decimals > maxDecimals ? maxDecimals + 1 : std::max(decimals, 0);
}

constexpr int kParameterMax = 9;
constexpr int kElementMax = 6;

}  // namespace

DigitsDialog::DigitsDialog(App& app)
    : app_(app),
      label1_(new QLabel(this)),
      label2_(new QLabel(this)),
      comboBox1_(new QComboBox(this)),
      comboBox2_(new QComboBox(this)) {
  setObjectName("TForm3");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(KetuFont(11));
  setFixedSize(232, 80);
  comboBox1_->setObjectName("ComboBox1");
  comboBox1_->setGeometry(16, 14, 45, 21);
  FillDecimals(comboBox1_, kParameterMax);
  label1_->setObjectName("Label1");
  label1_->move(70, 18);
  comboBox2_->setObjectName("ComboBox2");
  comboBox2_->setGeometry(16, 46, 45, 21);
  FillDecimals(comboBox2_, kElementMax);
  label2_->setObjectName("Label2");
  label2_->move(70, 50);
  // activated is emitted only for a choice made by the user, so the setCurrentIndex calls in
  // showEvent do not send the value back to App.
  connect(comboBox1_, &QComboBox::activated, this,
          [this](int index) { app_.SetParameterDecimals(DecimalsOfItem(index, kParameterMax)); });
  connect(comboBox2_, &QComboBox::activated, this,
          [this](int index) { app_.SetElementDecimals(DecimalsOfItem(index, kElementMax)); });
  Relabel();
}

void DigitsDialog::Relabel() {
  auto caption = [this](const std::string& key) {
    auto it = app_.captions.find(key);
    // A key missing from the table gives an empty text.
    return it == app_.captions.end() ? QString() : QString::fromStdString(it->second);
  };
  setWindowTitle(caption("TForm3"));
  label1_->setText(caption("TForm3.Label1"));
  // The labels are only moved and sit in no layout, so they must be resized to fit each new text.
  label1_->adjustSize();
  label2_->setText(caption("TForm3.Label2"));
  label2_->adjustSize();
}

void DigitsDialog::showEvent(QShowEvent* event) {
  // The boxes are reloaded on every showing, because the format may have changed while the dialog
  // was hidden.
  comboBox1_->setCurrentIndex(ItemOfDecimals(app_.format.parameterDecimals, kParameterMax));
  comboBox2_->setCurrentIndex(ItemOfDecimals(app_.format.elementDecimals, kElementMax));
  QWidget::showEvent(event);
}

void DigitsDialog::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}

}  // namespace ketu

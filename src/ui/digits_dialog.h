// The decimal-digits dialog (TForm3): how many decimals parameters and data
// values show. The choice takes effect when the main window is active again.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace ketu {

class App;

class DigitsDialog : public QWidget {
  Q_OBJECT
 public:
  explicit DigitsDialog(App& app);
  // Caption and labels in the current language.
  void Relabel();

 signals:
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  App& app_;
  QLabel* label1_;
  QLabel* label2_;
  QComboBox* comboBox1_;
  QComboBox* comboBox2_;
};

}  // namespace ketu

// A program of its own built on the installed Hexatint91 widgets: a form description with
// a gradient panel, two fade buttons and a shine speed button, and a form class whose
// handlers the description binds by name. A fade button washes the panel in its colour;
// the shine button sets the panel back to white.
//
//   washdemo [--probe] [FORM]
//
// Without --probe it shows the window. With --probe it builds the form offscreen, clicks
// the first fade button and then the shine button, and prints the colour of a few pixels
// after each step ("<step> <x>,<y> #rrggbb"), so a test can check what was drawn.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "framework/runtime/Application.h"
#include "framework/runtime/Form.h"
#include "framework/streaming/FormReader.h"
#include "framework/streaming/FrameworkClasses.h"
#include "widgets/glowfadebutton/Glowfadebutton.h"
#include "widgets/gradbox/Gradbox.h"
#include "widgets/shinespdbtn/Shinespdbtn.h"

#ifndef WASHDEMO_FORM
#define WASHDEMO_FORM "WashDemo.form"
#endif

namespace {

std::string gFormFile = WASHDEMO_FORM;

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        throw hx::Exception("Cannot open " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TWashDemoForm : public hx::TForm {
public:
    explicit TWashDemoForm(hx::TComponent* owner) : TForm(owner)
    {
        hx::ReadComponent(this, ReadFile(gFormFile), gFormFile);
        GradBox1 = dynamic_cast<hx::TGradBox*>(FindComponent("GradBox1"));
        if (!GradBox1)
            throw hx::Exception(gFormFile + " has no GradBox1");
    }
    const char* ClassName() const override { return "TWashDemoForm"; }

    // Bound by name from the description ("OnClick = ColourClick").
    void ColourClick(hx::TObject* sender)
    {
        if (auto* button = dynamic_cast<hx::TGlowFadeButton*>(sender))
            GradBox1->SetTopColor(button->Color());
    }
    void ResetClick(hx::TObject* /*sender*/) { GradBox1->SetTopColor(hx::clWhite); }

    hx::TGradBox* GradBox1 = nullptr;
};

void RegisterClasses()
{
    hx::RegisterFrameworkClasses();
    hx::RegisterGradbox();
    hx::RegisterGlowfadebutton();
    hx::RegisterShinespdbtn();
    hx::TClassInfo::Of<TWashDemoForm>("TWashDemoForm", "TForm")
        .InheritAll()
        .Method("ColourClick", &TWashDemoForm::ColourClick)
        .Method("ResetClick", &TWashDemoForm::ResetClick);
}

void PrintPixels(TWashDemoForm& form, const char* step)
{
    form.Update();
    const int points[][2] = {{0, 0}, {200, 40}, {12, 12}, {14, 92}};
    for (const auto& p : points) {
        const hx::TColor c = form.SurfacePixel(p[0], p[1]);
        std::printf("%s %d,%d #%02x%02x%02x\n", step, p[0], p[1], hx::GetRValue(c), hx::GetGValue(c), hx::GetBValue(c));
    }
}

void Click(TWashDemoForm& form, int x, int y)
{
    form.MouseInput(hx::miMove, hx::mbLeft, x, y, {});
    form.MouseInput(hx::miDown, hx::mbLeft, x, y, {});
    form.MouseInput(hx::miUp, hx::mbLeft, x, y, {});
}

} // namespace

int main(int argc, char** argv)
{
    bool probe = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--probe")
            probe = true;
        else
            gFormFile = arg;
    }
    if (probe)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    try {
        hx::Application->Initialize();
        RegisterClasses();
        TWashDemoForm* form = nullptr;
        hx::Application->CreateForm(form);
        if (!probe) {
            hx::Application->Run();
            return 0;
        }
        PrintPixels(*form, "start");
        Click(*form, 38, 20);
        PrintPixels(*form, "red");
        Click(*form, 56, 101);
        PrintPixels(*form, "reset");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "washdemo: " << e.what() << std::endl;
        return 1;
    }
}

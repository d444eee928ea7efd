# The game's fonts, shared by the desktop build (tools/CMakeLists.txt copies them) and the
# browser build (cmake/WebApp.cmake subsets them).
# Fixed names the game asks for -> the Debian file that provides the face (see media/fonts/README.md).
set(GRUBBLY_FONTS
  "hobo.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf|fonts-roboto-unhinted"
  "impact.ttf|/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf|fonts-bebas-neue"
  "edo.ttf|/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf|fonts-kaushanscript"
  "regular.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf|fonts-roboto-unhinted"
  "cjk.ttf|/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf|fonts-ipafont-gothic")

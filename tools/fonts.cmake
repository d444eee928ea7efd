# The game's fonts, shared by the desktop build (tools/CMakeLists.txt) and the browser build
# (cmake/WebApp.cmake, which cuts every face down to the game's characters).
# Fixed names the game asks for -> the Debian file that provides the face (see media/fonts/README.md).
set(GRUBBLY_FONTS
  "hobo.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf|fonts-roboto-unhinted"
  "impact.ttf|/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf|fonts-bebas-neue"
  "edo.ttf|/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf|fonts-kaushanscript"
  "regular.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf|fonts-roboto-unhinted"
  "cjk.ttf|/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf|fonts-ipafont-gothic")
# The bold Japanese face: face 0 of a 20 MB collection, always cut down to the game's characters.
set(GRUBBLY_CJK_BOLD_FONT "cjk-bold.ttf|/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc|fonts-noto-cjk")

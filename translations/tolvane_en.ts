<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About Tolvane Download          V %1</source>
        <translation>About Tolvane Download, version %1</translation>
    </message>
    <message>
        <source>Tolvane Download</source>
        <translation>Tolvane Download</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Clike here kestrup</source>
        <translation>Click here to update</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>Updates come through the package manager</source>
        <translation>Updates come through the package manager</translation>
    </message>
    <message>
        <source>your version is the latest version</source>
        <translation>Your version is the latest</translation>
    </message>
    <message>
        <source>Found a new version</source>
        <translation>A new version is available</translation>
    </message>
    <message>
        <source>Could not check for a new version</source>
        <translation>Could not check for a new version</translation>
    </message>
    <message>
        <source>The updater could not be started:
%1</source>
        <translation>The updater could not be started:
%1</translation>
    </message>
</context>
<context>
    <name>BodyFetch</name>
    <message>
        <source>the server answered %1 %2</source>
        <translation>the server answered %1 %2</translation>
    </message>
    <message>
        <source>no whole answer within %1 s</source>
        <translation>no complete answer within %1 s</translation>
    </message>
    <message>
        <source>the answer is larger than %1 bytes</source>
        <translation>the answer is larger than %1 bytes</translation>
    </message>
    <message>
        <source>the server sent nothing for %1 s</source>
        <translation>the server sent nothing for %1 s</translation>
    </message>
    <message>
        <source>the connection failed: %1</source>
        <translation>the connection failed: %1</translation>
    </message>
</context>
<context>
    <name>ByteSize</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bytes</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Keeps a small window above all others; texts and pictures dragged onto it become files.</source>
        <translation>Keeps a small window above all others; texts and pictures dragged onto it become files.</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Usage: %1 [options]</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Downloads the newest Tolvane Download from the maker&apos;s web site and starts it when its signature checks out.</source>
        <translation>Downloads the newest Tolvane Download from the maker&apos;s web site and starts it when its signature checks out.</translation>
    </message>
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>text</source>
        <translation>&amp;Text</translation>
    </message>
    <message>
        <source>image</source>
        <translation>&amp;Pictures</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>save</source>
        <translation>S&amp;ave</translation>
    </message>
    <message>
        <source>About Tolvane</source>
        <translation>A&amp;bout Tolvane</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>cancel downloads</source>
        <translation>&amp;Cancel downloads</translation>
    </message>
</context>
<context>
    <name>DragHandle</name>
    <message>
        <source>drag</source>
        <translation>Drag to move</translation>
    </message>
    <message>
        <source>Menu — drag to move</source>
        <translation>Menu — drag to move</translation>
    </message>
    <message>
        <source>Right-click, or press the menu key, for the menu</source>
        <translation>Right-click, or press the menu key, for the menu</translation>
    </message>
</context>
<context>
    <name>DropPicture</name>
    <message>
        <source>Drop text or pictures here</source>
        <translation>Drop text or pictures here</translation>
    </message>
</context>
<context>
    <name>FloatingWindow</name>
    <message>
        <source>Tolvane Download</source>
        <translation>Tolvane Download</translation>
    </message>
    <message>
        <source>Really quit?</source>
        <translation>Quit Tolvane Download?</translation>
    </message>
    <message>
        <source>The gathered text could not be saved. Tolvane Download stays open.</source>
        <translation>The gathered text could not be saved. Tolvane Download stays open.</translation>
    </message>
</context>
<context>
    <name>LowSpeedWatch</name>
    <message>
        <source>less than %1 bytes a second for %2 s</source>
        <translation>less than %1 bytes a second for %2 s</translation>
    </message>
</context>
<context>
    <name>PictureView</name>
    <message>
        <source>Pictures in the picture folder</source>
        <translation>Pictures in the picture folder</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Download progress</source>
        <translation>Download progress</translation>
    </message>
</context>
<context>
    <name>ResumableDownload</name>
    <message>
        <source>The server answered %1 %2.</source>
        <translation>The server answered %1 %2.</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2.</source>
        <translation>%1 cannot be written: %2.</translation>
    </message>
    <message>
        <source>The connection ended before the whole file had come.</source>
        <translation>The connection ended before the whole file arrived.</translation>
    </message>
    <message>
        <source>The server announces %1 bytes, but the file has %2.</source>
        <translation>The server announces %1 bytes, but the file has %2.</translation>
    </message>
    <message>
        <source>The server did not answer with the file from its start.</source>
        <translation>The server did not send the file from its start.</translation>
    </message>
    <message>
        <source>%1 is not a web address.</source>
        <translation>%1 is not a web address.</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 cannot be read.</translation>
    </message>
    <message>
        <source>The server sent nothing for %1 s, so the download stopped; Update resumes it.</source>
        <translation>The server sent nothing for %1 s, so the download stopped; Update resumes it.</translation>
    </message>
    <message>
        <source>The connection failed: %1.</source>
        <translation>The connection failed: %1.</translation>
    </message>
    <message>
        <source>The server sent %1, too slow to go on; Update resumes the download.</source>
        <translation>The server sent %1, too slow to go on; Update resumes the download.</translation>
    </message>
    <message>
        <source>The downloaded file does not match the maker&apos;s signature: it may have been changed on the way, so it was removed.</source>
        <translation>The downloaded file does not match the maker&apos;s signature: it may have been changed on the way, so it was removed.</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Tolvane Download</source>
        <translation>Tolvane Download</translation>
    </message>
    <message>
        <source>What Grab</source>
        <translation>What to capture</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Save location</source>
        <translation>Save location</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Save Rules</source>
        <translation>Saving rules</translation>
    </message>
    <message>
        <source>Take the first line</source>
        <translation>The first line</translation>
    </message>
    <message>
        <source>Top X-word</source>
        <translation>First X characters</translation>
    </message>
    <message>
        <source>Crawl time(Accurate to seconds)</source>
        <translation>Capture time (to the second)</translation>
    </message>
    <message>
        <source>X=</source>
        <translation>X=</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>Manually Save</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>AutoSave</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>图片命名规则</source>
        <translation>Picture naming rule</translation>
    </message>
    <message>
        <source>抓取时间（精确到秒）</source>
        <translation>Capture time (to the second)</translation>
    </message>
    <message>
        <source>顺序数字</source>
        <translation>Numbers</translation>
    </message>
    <message>
        <source>随机字母和随机数字混合</source>
        <translation>Random letters and digits</translation>
    </message>
    <message>
        <source>起始</source>
        <translation>From</translation>
    </message>
    <message>
        <source>截至</source>
        <translation>To</translation>
    </message>
    <message>
        <source>超过最大数字时</source>
        <translation>Past the largest number</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Ask</translation>
    </message>
    <message>
        <source>从最小值开始循环</source>
        <translation>Wrap around</translation>
    </message>
    <message>
        <source>长度</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>  Is automatically saved each time you drag text into a floating window to save time<byte value="xd"/>
 Manually save means that the program will accumulate every time you drag over the text until<byte value="xd"/>
You right-click and choose ~save~ in the menu command</source>
        <translation>  Saving automatically saves each text as you drag it onto the floating window, which saves time.<byte value="xd"/>
 Saving manually gathers every text you drag onto the window until<byte value="xd"/>
you right-click it and choose &quot;Save&quot; in the menu.</translation>
    </message>
    <message>
        <source>Please select a directory:</source>
        <translation>Choose a folder:</translation>
    </message>
    <message>
        <source>help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>How many of the first characters of a text make its file name</source>
        <translation>How many of the first characters of a text make its file name</translation>
    </message>
    <message>
        <source>Choose the folder for texts</source>
        <translation>Choose the folder for texts</translation>
    </message>
    <message>
        <source>Choose the folder for pictures</source>
        <translation>Choose the folder for pictures</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>How texts are saved</source>
        <translation>How texts are saved</translation>
    </message>
    <message>
        <source>Texts are saved in this folder</source>
        <translation>Texts are saved in this folder</translation>
    </message>
    <message>
        <source>Pictures are saved in this folder</source>
        <translation>Pictures are saved in this folder</translation>
    </message>
</context>
<context>
    <name>UpdateLaunch</name>
    <message>
        <source>The downloaded file cannot be read, so it was not started: %1</source>
        <translation>The downloaded file cannot be read, so it was not started: %1</translation>
    </message>
    <message>
        <source>The downloaded file does not match the maker&apos;s signature: it may have been changed on the way, so it was not started: %1</source>
        <translation>The downloaded file does not match the maker&apos;s signature: it may have been changed on the way, so it was not started: %1</translation>
    </message>
    <message>
        <source>The downloaded file could not be started: %1</source>
        <translation>The downloaded file could not be started: %1</translation>
    </message>
</context>
<context>
    <name>UpdateOffer</name>
    <message>
        <source>This updater was built without the maker&apos;s key, so it acts on no update.</source>
        <translation>This updater was built without the maker&apos;s key, so it acts on no update.</translation>
    </message>
    <message>
        <source>The maker&apos;s key built into this updater is not valid, so it acts on no update.</source>
        <translation>The maker&apos;s key built into this updater is not valid, so it acts on no update.</translation>
    </message>
    <message>
        <source>The update&apos;s signature file is not one that the maker made, so no update is offered.</source>
        <translation>The update&apos;s signature file is not one that the maker made, so no update is offered.</translation>
    </message>
    <message>
        <source>The update&apos;s description does not match the maker&apos;s signature: it may have been changed on the way, so no update is offered.</source>
        <translation>The update&apos;s description does not match the maker&apos;s signature: it may have been changed on the way, so no update is offered.</translation>
    </message>
    <message>
        <source>The maker&apos;s description of the update lacks some of its five fields, so no update is offered.</source>
        <translation>The maker&apos;s description of the update lacks some of its five fields, so no update is offered.</translation>
    </message>
    <message>
        <source>The update&apos;s file name &quot;%1&quot; is not a plain file name, so no update is offered.</source>
        <translation>The update&apos;s file name &quot;%1&quot; is not a plain file name, so no update is offered.</translation>
    </message>
    <message>
        <source>The site offers version %1, which is not newer than this program&apos;s %2, so there is nothing to update.</source>
        <translation>The site offers version %1, which is not newer than this program&apos;s %2, so there is nothing to update.</translation>
    </message>
    <message>
        <source>The update&apos;s file name is %1 bytes long, longer than the %2 bytes that can be saved beside the download&apos;s work files, so no update is offered.</source>
        <translation>The update&apos;s file name is %1 bytes long, longer than the %2 bytes that can be saved beside the download&apos;s work files, so no update is offered.</translation>
    </message>
</context>
<context>
    <name>UpdaterWindow</name>
    <message>
        <source>发送请求...</source>
        <translation>Sending the request...</translation>
    </message>
    <message>
        <source>获取远程文件信息...</source>
        <translation>Reading the file&apos;s details...</translation>
    </message>
    <message>
        <source>开始接收数据...</source>
        <translation>Receiving data...</translation>
    </message>
    <message>
        <source>下载被终止...</source>
        <translation>Download aborted...</translation>
    </message>
    <message>
        <source>停止下载</source>
        <translation>Download stopped</translation>
    </message>
    <message>
        <source>暂停下载</source>
        <translation>Download paused</translation>
    </message>
    <message>
        <source>连接服务器失败</source>
        <translation>Could not connect to the server</translation>
    </message>
    <message>
        <source>发送请求失败</source>
        <translation>Could not send the request</translation>
    </message>
    <message>
        <source>下载完毕</source>
        <translation>Download complete</translation>
    </message>
    <message>
        <source>保存路径出错</source>
        <translation>Cannot save to that path</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>pellory kestrup</source>
        <translation>pellory kestrup</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Could not fetch the maker&apos;s signature of the update: %1. No update is offered.</source>
        <translation>Could not fetch the maker&apos;s signature of the update: %1. No update is offered.</translation>
    </message>
    <message>
        <source>Could not fetch the update&apos;s description: %1.</source>
        <translation>Could not fetch the update&apos;s description: %1.</translation>
    </message>
    <message>
        <source>%1
%2 of %3 at %4 (%5)</source>
        <translation>%1
%2 of %3 at %4 (%5)</translation>
    </message>
    <message>
        <source>%1
%2 of %3, %4 (%5)</source>
        <translation>%1
%2 of %3, %4 (%5)</translation>
    </message>
    <message>
        <source>Closes the window; so does Escape</source>
        <translation>Closes the window; so does Escape</translation>
    </message>
</context>
</TS>

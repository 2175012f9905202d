// Real touches through Chromium's input pipeline (the page sees touchstart/move/end, SDL turns
// them into finger events), with several fingers if need be.
export async function touchSession(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 5, radiusY: 5, force: 1 })),
  });
  return {
    down: (...points) => send('touchStart', points),
    move: (...points) => send('touchMove', points),
    up: () => send('touchEnd', []),
    async tap(x, y) {
      await send('touchStart', [[x, y]]);
      await page.waitForTimeout(80);
      await send('touchEnd', []);
    },
  };
}
